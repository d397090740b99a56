#pragma once
// The one Qt application object of the process. Fonts, text measurement and screens need it; the
// window layer's application object and the drawing layer both ask for it here, so whichever comes
// first creates it and the other finds it.
class QApplication;

// Returns the application object, creating a QApplication when none exists yet (after main has
// begun or, for the theme, during static initialisation). Without a display and without
// QT_QPA_PLATFORM the offscreen platform is chosen, so that measuring text never aborts the process.
// Must be called on the thread that is, or becomes, the UI thread.
QApplication* KrvEnsureQtApplication();
