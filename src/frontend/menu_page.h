// A list page of the menu, drawn from the plug-in's page table: title,
// message, the entries in two columns with the highlight bar, their values
// on the right and their sliders.
#pragma once

namespace frontend {

// The current page; a page number outside the table draws nothing.
void MenuPageDraw();

}  // namespace frontend
