/*
 * Defines the counters shared by all Tracked objects, starting at zero.
 */
#include "tracked_element.h"

int Tracked::live = 0;
int Tracked::faults = 0;
