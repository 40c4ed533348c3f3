#pragma once
// How the drop-cutter pass (CToolPath::MakeDropCutterPath) runs. The pass
// has two ways to the same result, bit for bit:
// - plain: every prepared primitive is offered to every envelope in list
//   order, on the calling thread, with a progress step every k + 1
//   primitives;
// - accelerated (the default): the envelopes of each direction are indexed
//   by their plane coordinate, so a primitive reaches only the envelopes its
//   box can touch; primitives too far from the clipped area or from every
//   plane of a band are rejected before the cutter prepares them;
//   envelopes find the pieces a new line covers by a short search from
//   where the last line fell; and bands of neighbouring envelopes, cut by
//   the work the primitives that can reach them are estimated to give
//   (found once for the pass), are computed side by side on worker
//   threads, each with its own copy of the cutter. The
//   calling thread only reports progress and answers cancel, and after the
//   workers ended shows the message one of them raised.
// Every envelope sees the same primitives in the same order either way.
// The switch exists for the tests that prove it and for measurements.

struct tagDROPCUTTEROPTIONS {
    // 0 runs the plain pass.
    int accelerated = 1;
    // Worker threads of the accelerated pass; 0 takes one per core.
    int threads = 0;
};

// The options of every later pass in this process.
void SetDropCutterOptions(const tagDROPCUTTEROPTIONS& options);
tagDROPCUTTEROPTIONS GetDropCutterOptions();
