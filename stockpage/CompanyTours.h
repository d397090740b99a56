#pragma once
// The headless drive's tour of the stock page's company tabs: the skin hides their options, so the
// tour selects each through the page's own options and saves a capture of each.
void AddCompanyPagesTour();
