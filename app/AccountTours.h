#pragma once
// The headless drive's tours of the registration and settings windows.
void AddAccountTours();
