#pragma once

// Registers every dialog of the tag-dialog layer (the tag dialogs and the
// colour-code and font-name insertion dialogs) with the dialog registry.
void RegisterTagDialogs();
// Takes back every registration RegisterTagDialogs made (the main window
// does so when it is destroyed, so no dialog outlives the window it serves).
void UnregisterTagDialogs();
