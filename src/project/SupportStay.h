#pragma once
// Support stays of a part: a list that is never filled. Its record is empty,
// so it reads and writes nothing; the type exists because the part's
// record names it.

#include "geometry/TArray.h"

class CArchive;

class CSupportStay {
public:
    virtual ~CSupportStay() = default;
};

class CSupportStayArray : public TPArray<CSupportStay> {
public:
    ~CSupportStayArray() override = default;
    virtual void Serialize(CArchive&) {}
};
