#pragma once

// Prints the 23 report sections.
void PrintSections();
