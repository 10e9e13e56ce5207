#pragma once
// The widgets layer's own dialogs (colour, print, preview) behind failing doors, as
// TestDialogs::Install does for the core ones: a test answers the door it expects.
namespace TestDialogs {
void InstallSysteme();
}
