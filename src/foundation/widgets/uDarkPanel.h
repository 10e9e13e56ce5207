#pragma once
// The colours of a panel or a rich edit in the light and the dark theme (FondNoir).
class QWidget;

// Background black in the dark theme, else the button face; text aqua in the dark theme, else navy.
// A rich edit (any scroll area) is coloured on its page, any other widget on its own background.
void DarkPanelColors(QWidget *control);
