#pragma once
// Registers the screener page with the main window (main tab 6) and its headless tour.
void RegisterScreeningPages();
