#pragma once
// The one process-wide switch between the two ways of editing text on a page.
// While it is on, the page editor edits a text node through a native text
// control laid over it, and the node neither draws its own caret and selection
// nor takes mouse presses itself. Off when the program starts and never stored;
// the options dialog sets it and the main window reads it.

extern bool useNativeTextInput;
