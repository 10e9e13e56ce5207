#pragma once
// Installs the small generic dialogs behind their doors (choice, text, date, note);
// the program's main calls it once, after the message form.
void InstallPetitsDialogues();
