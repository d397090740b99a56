#pragma once
// Registers the page of each main tab that has its real form; the others keep the empty page.
void RegisterProgramPages();
