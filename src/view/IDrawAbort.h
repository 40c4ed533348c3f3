#pragma once
// What a drawer asks between elements: has the draw been called off? The
// draw thread's controller answers with one atomic load; tests fake it.

class IDrawAbort {
public:
    virtual ~IDrawAbort() = default;
    // Nonzero once the running draw is to stop.
    virtual int IsAborted() = 0;
};
