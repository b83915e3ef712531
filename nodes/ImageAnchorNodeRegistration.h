#pragma once
// Enters the image node ('imge') and the named anchor ('nanc') in the element
// factory. Part of the node library's start-up registration; tests call it on
// its own.
void registerImageAndAnchorNodeTypes();
