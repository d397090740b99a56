#pragma once
// The stock page library's part of the program: the page behind main tab 5 and its headless tour.
void RegisterStockPages();
