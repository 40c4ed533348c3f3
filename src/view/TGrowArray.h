#pragma once
// A small chained array: four element slots inline, every further four in a
// chained node. A triangle or quad never allocates; longer lists (polylines,
// scan rings) chain nodes. Element i lies in node i / 4 at slot i % 4, and
// reading it walks i / 4 nodes. Every slot a node or SetCount brings in
// starts zeroed.

#include <memory>

template <class T>
class TGrowArray {
public:
    TGrowArray() = default;
    TGrowArray(TGrowArray&&) noexcept = default;
    TGrowArray& operator=(TGrowArray&& src) noexcept {
        if (this != &src) {
            Clear();
            m_first = std::move(src.m_first);
            m_count = src.m_count;
            src.m_count = 0;
        }
        return *this;
    }
    ~TGrowArray() { Clear(); }

    int GetCount() const { return m_count; }

    // Element i (no range check beyond the chain: a missing node reads as
    // a zero element).
    T GetAt(int i) const {
        const Node* n = NodeAt(i / kSlots);
        return n ? n->slots[i % kSlots] : T();
    }
    // Address of slot i, making missing nodes.
    T* At(int i) {
        Grow(i / kSlots);
        return &MutableNodeAt(i / kSlots)->slots[i % kSlots];
    }
    void SetAt(int i, T element) { *At(i) = element; }

    // Makes sure k further nodes follow the first.
    void Grow(int k) {
        Node* n = &m_first;
        for (int i = 0; i < k; ++i) {
            if (!n->next)
                n->next = std::make_unique<Node>();
            n = n->next.get();
        }
    }

    // Sets the count, growing the chain as far as the count needs; slots
    // from the old count up to the new one are cleared.
    void SetCount(int count) {
        if (count < 0)
            count = 0;
        // Nodes for the slots beyond the first four only: a quad needs none.
        Grow(count > 0 ? (count - 1) / kSlots : 0);
        // One walk down the chain, however many slots are cleared.
        Node* n = &m_first;
        for (int k = 0; n && k <= (count - 1) / kSlots; ++k, n = n->next.get())
            for (int s = 0; s < kSlots; ++s) {
                const int i = k * kSlots + s;
                if (i >= m_count && i < count)
                    n->slots[s] = T();
            }
        m_count = count;
    }
    // count elements element(0) .. element(count - 1) in one walk down the
    // chain (filling a long polyline slot by slot would walk it each time).
    template <class F>
    void Fill(int count, F element) {
        m_count = 0;
        SetCount(count);
        Node* n = &m_first;
        for (int i = 0; i < m_count; ++i) {
            if (i > 0 && i % kSlots == 0)
                n = n->next.get();
            n->slots[i % kSlots] = element(i);
        }
    }
    void Add(T element) {
        SetAt(m_count, element);
        ++m_count;
    }

    // Deletes all chained nodes (iteratively: a long polyline must not
    // recurse once per node) and sets the count to 0.
    void Clear() {
        std::unique_ptr<Node> n = std::move(m_first.next);
        while (n)
            n = std::move(n->next);
        for (T& s : m_first.slots)
            s = T();
        m_count = 0;
    }

    // Number of nodes in the chain, the first included; the slot block of
    // node k or null.
    int GetNodeCount() const {
        int k = 1;
        for (const Node* n = m_first.next.get(); n; n = n->next.get())
            ++k;
        return k;
    }
    const T* GetNodeSlots(int k) const {
        const Node* n = NodeAt(k);
        return n ? n->slots : nullptr;
    }

private:
    static constexpr int kSlots = 4;
    struct Node {
        T slots[kSlots] = {};
        std::unique_ptr<Node> next;
    };

    const Node* NodeAt(int k) const {
        const Node* n = &m_first;
        for (int i = 0; i < k && n; ++i)
            n = n->next.get();
        return n;
    }
    Node* MutableNodeAt(int k) { return const_cast<Node*>(NodeAt(k)); }

    Node m_first;
    int m_count = 0;
};
