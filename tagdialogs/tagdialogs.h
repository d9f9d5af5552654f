#pragma once

// Registers every dialog of the tag-dialog layer (the tag dialogs and the
// colour-code and font-name insertion dialogs) with the dialog registry.
void RegisterTagDialogs();
