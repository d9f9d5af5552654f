#include "frame/tagops/completionrequest.h"

bool CompletionPending = false;
int CompletionMode = 0;
SjisString CompletionElement;
SjisString CompletionAttribute;
std::vector<SjisString> CompletionAttrNames;
bool CompletionOpen = false;

void ResetCompletionRequest()
{
    CompletionPending = false;
    CompletionMode = 0;
    CompletionElement.clear();
    CompletionAttribute.clear();
    CompletionAttrNames.clear();
    CompletionOpen = false;
}
