#pragma once
// ClearUpperVectorState: marks the upper halves of the processor's vector
// registers unused before the engine runs a statement.
//
// The window layer's drawing code uses the wide (AVX) vector registers and
// may leave their upper halves marked in use. The engine is built for the
// baseline instruction set, and on many processors every one of its older
// (SSE) vector instructions then waits on those upper halves: the same
// aggregate over a million lines took 500 ms inside the application and
// 365 ms in a plain process, at the same instruction count. VZEROUPPER
// clears the mark; it costs a cycle, and is issued only where the processor
// has it.

namespace vx::dao {

void ClearUpperVectorState();

// Whether the processor reports the upper halves in use (XGETBV 1), for tests;
// false where it cannot tell. `known` receives whether it can.
bool UpperVectorStateInUse(bool& known);

}  // namespace vx::dao
