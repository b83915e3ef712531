#pragma once
// Runs the current test once more, alone, in a newly started copy of its test program.
// A few tests look at the process itself (its address space, its allocator), and the
// tests run before them in the same process change what they see: threads come and go,
// and the allocator may have moved the main thread to an arena of its own. A fresh copy
// starts from the state every program starts from, however the program is run: whole,
// filtered to one suite, or one test at a time under ctest.
//
//   TEST(Suite, Name)
//   {
//       if (ranInFreshProcess())
//           return; // the copy ran the body; its result is recorded here
//       ...         // the body, run in the copy only
//   }

// True in the test's own process, after the copy ran the test: a failure of the copy (its
// output is printed above) is a failure of the test. False in the copy, which goes on to
// run the body.
bool ranInFreshProcess();
