#pragma once
// Windows on an X display take the screen's default colormap.
class QApplication;
class QWidget;

// Qt gives its native windows a colormap of their own. Without a window manager nobody installs it,
// and whatever reads the screen through the colormaps (screen grabbers, remote desktops, xwd) then
// shows such a window black where it lies over another, although the screen holds its pixels. A window
// of the screen's own visual needs no colormap of its own: it gets the default one, which is always
// installed. Does nothing off X, for a window not yet created, or one of another visual.
void UseDefaultColormap(QWidget* widget);

// Does the same for every native window the application shows from now on (menus, pickers and the
// windows of the window layer alike); installed with the UI thread's set-up.
void InstallDefaultColormaps(QApplication* app);
