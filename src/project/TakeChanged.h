#pragma once
// Copying a dialog's value back into a record: the record takes the value
// only when it differs, and the caller learns whether anything changed (a
// change drops the computed tool path).

template <class T, class U>
inline int TakeChanged(T& field, const U& value) {
    if (field != value) {
        field = value;
        return 1;
    }
    return 0;
}
