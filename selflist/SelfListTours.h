#pragma once
// The headless drive's tour of the plates and the recently viewed list.
void AddPlateAndRecentTour();
