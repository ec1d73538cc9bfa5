#pragma once
// How a stage handler ends: the calls that each Ending stands for (render, commit, start the
// next syllable, discard). Apart from engine.h, which only declares finish(): these calls reach
// the composition steps (compose.cpp), which the stage handlers run and engine.h does not.

#include "engine/engine.h"

namespace kp {

template <class Epilogue>
void Engine::finish(Ending ending, Epilogue epilogue) {
    switch (ending) {
    case Ending::Render: epilogue(); prt(); break;
    case Ending::RenderWithoutEpilogue: prt(); break;
    case Ending::RenderAndCommit: prt(); munend(); break;
    case Ending::Show: epilogue(); break;
    case Ending::CommitRedispatch: munend(); kemro(); break;
    case Ending::CommitRedispatchShifted: munend(); stage = 0; shift = 1; kemro(); break;
    case Ending::CommitKeepHash: munend(); shift = 1; stage = 0; break;
    case Ending::Discard: prt0(); break;
    case Ending::Nothing: break;
    }
}

}  // namespace kp
