/*
 * Pairs a list pointer with a position so that range-for loops and standard algorithms can walk
 * the list. Every move goes through operator+=, and each read asks the list for the element again,
 * so nothing is cached. The list is not owned: it must outlive its iterators and stay at the same
 * address.
 */
#pragma once

// A random-access iterator over a list whose elements are made when read (`list[index]` returns a
// value, not a reference): the token and frame lists keep compact ranges and hand out views and
// frames.

#include <compare>
#include <cstddef>
#include <iterator>
#include <utility>

namespace quillmark {

template <typename List, typename Value>
class IndexIterator {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexIterator() = default;
    IndexIterator(const List* list, std::size_t index) : list_(list), index_(index) {}

    Value operator*() const { return (*list_)[index_]; }
    Value operator[](difference_type n) const { return *(*this + n); }
    IndexIterator& operator++() { return *this += 1; }
    IndexIterator operator++(int) { return std::exchange(*this, *this + 1); }
    IndexIterator& operator--() { return *this -= 1; }
    IndexIterator operator--(int) { return std::exchange(*this, *this - 1); }
    IndexIterator& operator+=(difference_type n) {
        // Added as signed numbers so that a negative step works: index 5 moved by -2 becomes 3.
        // Nothing checks the result against the list's size.
        index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
        return *this;
    }
    IndexIterator& operator-=(difference_type n) { return *this += -n; }
    friend IndexIterator operator+(IndexIterator it, difference_type n) { return it += n; }
    friend IndexIterator operator+(difference_type n, IndexIterator it) { return it += n; }
    friend IndexIterator operator-(IndexIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) {
        return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    // The lists themselves are not compared, so only iterators over the same list may be compared
    // or subtracted.
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) {
        return a.index_ == b.index_;
    }
    friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) {
        return a.index_ <=> b.index_;
    }

  private:
    const List* list_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace quillmark
