#pragma once
// Installs the program's message form behind InfoBox.
void InstallRichInfoForm();
