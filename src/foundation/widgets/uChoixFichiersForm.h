#pragma once
// Installs the real file dialog behind the file-choice door.
void InstallFilePicker();
