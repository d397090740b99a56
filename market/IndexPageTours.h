#pragma once
// The index and industry pages' part of the program: their makers in the market hosts' slots, and
// the headless drive's tours of them (each shows its page, waits for its data from the server and
// saves a capture of the main window).

// Registers the six pages' makers and adds the tours (which run only under the headless drive).
void RegisterIndexAndIndustryPages();
void RegisterIndexPageTours();
