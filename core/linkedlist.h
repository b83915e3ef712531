/*
 * Stores each element in its own heap node, linked both ways, and keeps first, last and count in
 * step through insertions and removals. Iterators are bare node pointers: they know nothing of
 * their list, and the end iterator holds null. The list owns its nodes; clear() frees them for the
 * destructor and both assignments, while copying runs through push_back(). An empty list has first
 * and last null and count 0.
 */
#pragma once
// Doubly linked list whose nodes keep their place while the list lives, so
// pointers to elements stay valid across insertions and removals of others.
#include "core/kelTypes.h"

namespace kel {
namespace core {

template <typename T>
class linkedlist {
private:
    struct Node {
        explicit Node(const T& e) : element(e) {}
        Node* next = nullptr;
        Node* prev = nullptr;
        T element;
    };

public:
    class Iterator {
    public:
        Iterator() = default;
        // Must not be applied to the end iterator, whose null node has no next.
        Iterator& operator++() { current = current->next; return *this; }
        Iterator operator++(int) { Iterator old = *this; current = current->next; return old; }
        // There is no way back from the end iterator, since it holds null; backward walks start at
        // getLast(). Stepping back from the first element gives the end iterator.
        Iterator& operator--() { current = current->prev; return *this; }
        T& operator*() const { return current->element; }
        T* operator->() const { return &current->element; }
        bool operator==(const Iterator& other) const { return current == other.current; }
        bool operator!=(const Iterator& other) const { return current != other.current; }

    private:
        friend class linkedlist;
        explicit Iterator(Node* node) : current(node) {}
        Node* current = nullptr;
    };

    class ConstIterator {
    public:
        ConstIterator() = default;
        // Implicit, so a mutable iterator fits where a const one is expected; there is no
        // conversion back.
        ConstIterator(const Iterator& it) : current(it.current) {}
        ConstIterator& operator++() { current = current->next; return *this; }
        ConstIterator operator++(int) { ConstIterator old = *this; current = current->next; return old; }
        ConstIterator& operator--() { current = current->prev; return *this; }
        const T& operator*() const { return current->element; }
        const T* operator->() const { return &current->element; }
        bool operator==(const ConstIterator& other) const { return current == other.current; }
        bool operator!=(const ConstIterator& other) const { return current != other.current; }

    private:
        friend class linkedlist;
        explicit ConstIterator(const Node* node) : current(node) {}
        const Node* current = nullptr;
    };

    using iterator = Iterator;
    using const_iterator = ConstIterator;

    linkedlist() = default;

    // Copies are deep: a shallow copy would delete the nodes twice.
    linkedlist(const linkedlist& other) { appendAll(other); }

    linkedlist(linkedlist&& other) noexcept : first(other.first), last(other.last), count(other.count)
    {
        // The nodes change owner without moving, so iterators on them now belong to this list.
        // other must let go of them, or its destructor would delete them too.
        other.first = other.last = nullptr;
        other.count = 0;
    }

    linkedlist& operator=(const linkedlist& other)
    {
        // On self-assignment, clear() would destroy the very elements to be copied.
        if (this != &other) {
            clear();
            appendAll(other);
        }
        return *this;
    }

    linkedlist& operator=(linkedlist&& other) noexcept
    {
        if (this != &other) {
            clear();
            first = other.first;
            last = other.last;
            count = other.count;
            other.first = other.last = nullptr;
            other.count = 0;
        }
        return *this;
    }

    ~linkedlist() { clear(); }

    void clear()
    {
        while (first) {
            // Read before the delete, which ends the node's life.
            Node* next = first->next;
            delete first;
            first = next;
        }
        last = nullptr;
        count = 0;
    }

    u32 size() const { return count; }
    bool empty() const { return first == nullptr; }

    void push_back(const T& element)
    {
        Node* node = new Node(element);
        node->prev = last;
        if (last)
            last->next = node;
        last = node;
        if (!first)
            first = node;
        ++count;
    }

    void push_front(const T& element)
    {
        Node* node = new Node(element);
        node->next = first;
        if (first)
            first->prev = node;
        else
            last = node;
        first = node;
        ++count;
    }

    void insert_after(const Iterator& it, const T& element)
    {
        // The iterator must stand on an element of this list: null would be dereferenced, and a
        // node of another list would leave last and count wrong.
        Node* at = it.current;
        Node* node = new Node(element);
        node->next = at->next;
        if (at->next)
            at->next->prev = node;
        node->prev = at;
        at->next = node;
        if (last == at)
            last = node;
        ++count;
    }

    // Joins the node's neighbours, or moves first or last where it has none. In a, b, c, erasing b
    // links a with c and returns c; erasing c returns the end iterator. A removing loop must go on
    // from the returned iterator, as the old one points to a freed node. The end iterator must not
    // be passed.
    Iterator erase(Iterator it)
    {
        Node* node = it.current;
        Iterator result(node->next);
        if (first == node)
            first = node->next;
        else
            node->prev->next = node->next;
        if (last == node)
            last = node->prev;
        else
            node->next->prev = node->prev;
        delete node;
        --count;
        return result;
    }

    Iterator begin() { return Iterator(first); }
    ConstIterator begin() const { return ConstIterator(first); }
    Iterator end() { return Iterator(nullptr); }
    ConstIterator end() const { return ConstIterator(nullptr); }

    // Iterator on the last node, or the end iterator when the list is empty.
    Iterator getLast() { return Iterator(last); }
    ConstIterator getLast() const { return ConstIterator(last); }

private:
    void appendAll(const linkedlist& other)
    {
        for (const Node* n = other.first; n; n = n->next)
            push_back(n->element);
    }

    Node* first = nullptr;
    Node* last = nullptr;
    u32 count = 0;
};

} // namespace core
} // namespace kel
