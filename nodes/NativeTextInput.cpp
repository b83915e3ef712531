/*
 * Defines the switch once for the whole program, starting as false.
 */
#include "nodes/NativeTextInput.h"

bool useNativeTextInput = false;
