/*
 * Stores key and value pairs in a binary search tree that recolours and rotates itself after an
 * insertion, so that a search stays logarithmic. Both set and operator[] go through find and
 * insert; there is no removal of a single key, only clear. The map owns its nodes, and a Node
 * pointer handed out is valid until clear or the map's destruction, since rotations relink nodes
 * without moving them.
 */
#pragma once
// Ordered map as a red-black tree; keys are unique and ordered by less-than.
// Used to map old element ids to their new elements on paste.
#include "core/kelTypes.h"

namespace kel {
namespace core {

template <class K, class V>
class map {
public:
    class Node {
    public:
        Node* getLeftChild() const { return left; }
        Node* getRightChild() const { return right; }
        Node* getParent() const { return parent; }
        bool isLeftChild() const { return parent != nullptr && parent->left == this; }
        bool isRightChild() const { return parent != nullptr && parent->right == this; }
        bool isRoot() const { return parent == nullptr; }
        bool isLeaf() const { return left == nullptr && right == nullptr; }

        // Read-only, because changing a key in place would break the order that find relies on.
        const K& getKey() const { return key; }
        V& getValue() { return value; }
        const V& getValue() const { return value; }
        void setValue(const V& v) { value = v; }
        bool isRed() const { return red; }
        bool isBlack() const { return !red; }

    private:
        friend class map;
        Node(const K& k, const V& v) : key(k), value(v) {}

        Node* left = nullptr;
        Node* right = nullptr;
        Node* parent = nullptr;
        K key;
        V value;
        // A new node starts red: that leaves the number of black nodes on every path unchanged, so
        // the one rule it can break is that a red node has no red parent.
        bool red = true;
    };

    // What map[key] gives: assigning to it sets the value of the key.
    class AccessClass {
    public:
        // Writes through set, so the key is added when absent and its value replaced when present.
        AccessClass& operator=(const V& value)
        {
            owner.set(key, value);
            return *this;
        }
        // The value of the key, or a value-initialised V when it is absent.
        operator V() const
        {
            const Node* node = owner.find(key);
            return node ? node->getValue() : V();
        }

    private:
        friend class map;
        // Holds a reference to the map but its own copy of the key, so it may outlive the key
        // argument but not the map.
        AccessClass(map& m, const K& k) : owner(m), key(k) {}
        map& owner;
        K key;
    };

    map() = default;
    // A copy would share the nodes and delete them twice.
    map(const map&) = delete;
    map& operator=(const map&) = delete;
    ~map() { clear(); }

    u32 size() const { return count; }
    bool empty() const { return root == nullptr; }
    Node* getRoot() const { return root; }

    // Uses == as well as <, so the two must agree for the key type; a key that is neither equal
    // nor less is looked for on the right.
    Node* find(const K& key) const
    {
        Node* node = root;
        while (node) {
            if (key == node->key)
                return node;
            node = key < node->key ? node->left : node->right;
        }
        return nullptr;
    }

    void set(const K& key, const V& value)
    {
        if (Node* node = find(key))
            node->value = value;
        else
            insert(key, value);
    }

    // False, leaving the map unchanged, when the key exists already.
    bool insert(const K& key, const V& value)
    {
        // Built before the search for its place, so the duplicate case below has to delete it
        // again.
        Node* node = new Node(key, value);
        if (!root) {
            root = node;
            node->red = false;
            count = 1;
            return true;
        }
        Node* at = root;
        for (;;) {
            if (key == at->key) {
                delete node;
                return false;
            }
            if (key < at->key) {
                if (!at->left) {
                    at->left = node;
                    break;
                }
                at = at->left;
            } else {
                if (!at->right) {
                    at->right = node;
                    break;
                }
                at = at->right;
            }
        }
        // The parent link must be set before rebalance, which climbs the tree through it.
        node->parent = at;
        ++count;
        rebalance(node);
        return true;
    }

    // Reading through the result does not insert: an absent key gives a default value and the map
    // stays as it is.
    AccessClass operator[](const K& key) { return AccessClass(*this, key); }

    // Deletes every node after its children.
    void clear()
    {
        Node* node = lowestLeftmostLeaf(root);
        while (node) {
            Node* done = node;
            // The successor is worked out while this node still exists, since its parent link is
            // needed for it.
            node = nextParentLast(node);
            delete done;
        }
        root = nullptr;
        count = 0;
    }

private:
    // Missing children count as black, so a missing uncle takes the rotation branch in rebalance.
    static bool isRed(const Node* n) { return n != nullptr && n->red; }

    // Restores the rule that no red node has a red parent, working upwards from n. The root is
    // black when this starts, so a red parent is not the root and grand is not null. The two
    // halves mirror each other for a parent on the left and on the right.
    void rebalance(Node* n)
    {
        while (n != root && n->parent->red) {
            Node* parent = n->parent;
            Node* grand = parent->parent;
            if (parent->isLeftChild()) {
                Node* uncle = grand->right;
                if (isRed(uncle)) {
                    parent->red = false;
                    uncle->red = false;
                    grand->red = true;
                    // Recolouring keeps the black count of each path, but grand is now red and may
                    // clash with its own parent, so the check goes on from there.
                    n = grand;
                } else {
                    if (n->isRightChild()) {
                        // An inner child is first turned into an outer one. Inserting 3, 1, 2
                        // finds 2 to the right of 1: rotating 1 left puts 2 between 3 and 1, and
                        // the steps below then make 2 the black root over red 1 and 3.
                        n = parent;
                        rotateLeft(n);
                    }
                    n->parent->red = false;
                    n->parent->parent->red = true;
                    rotateRight(n->parent->parent);
                }
            } else {
                Node* uncle = grand->left;
                if (isRed(uncle)) {
                    parent->red = false;
                    uncle->red = false;
                    grand->red = true;
                    n = grand;
                } else {
                    if (n->isLeftChild()) {
                        n = parent;
                        rotateRight(n);
                    }
                    // Inserting 1, 2, 3 comes straight here with n at 3: 2 turns black, 1 turns
                    // red, and rotating 1 left makes 2 the root. The top of the subtree is black
                    // again, so the loop ends.
                    n->parent->red = false;
                    n->parent->parent->red = true;
                    rotateLeft(n->parent->parent);
                }
            }
        }
        // Recolouring may have climbed to the root and made it red; turning it black adds one to
        // every path alike.
        root->red = false;
    }

    // Reads old->parent, so the rotations call it before they hang the old node under its
    // replacement.
    void replaceInParent(Node* old, Node* replacement)
    {
        Node* parent = old->parent;
        replacement->parent = parent;
        if (!parent)
            root = replacement;
        else if (parent->left == old)
            parent->left = replacement;
        else
            parent->right = replacement;
    }

    // Needs a right child. The left subtree of q holds keys between p and q, so it can become the
    // right subtree of p without disturbing the order.
    void rotateLeft(Node* p)
    {
        Node* q = p->right;
        p->right = q->left;
        if (q->left)
            q->left->parent = p;
        replaceInParent(p, q);
        q->left = p;
        p->parent = q;
    }

    void rotateRight(Node* p)
    {
        Node* q = p->left;
        p->left = q->right;
        if (q->right)
            q->right->parent = p;
        replaceInParent(p, q);
        q->right = p;
        p->parent = q;
    }

    // Goes left where it can and right otherwise, until a node has no children. That is the first
    // node of a children-first walk, not always the one with the smallest key.
    static Node* lowestLeftmostLeaf(Node* n)
    {
        if (!n)
            return nullptr;
        for (;;) {
            if (n->left)
                n = n->left;
            else if (n->right)
                n = n->right;
            else
                return n;
        }
    }

    // Next step of the children-first walk: after a left child comes the sibling's subtree, if
    // there is one, and otherwise the parent. The root has no parent, so the walk ends with null.
    static Node* nextParentLast(Node* n)
    {
        if (n->isLeftChild() && n->parent->right)
            return lowestLeftmostLeaf(n->parent->right);
        return n->parent;
    }

    Node* root = nullptr;
    u32 count = 0;
};

} // namespace core
} // namespace kel
