#pragma once
// The log's memory of its latest lines: a ring of fixed capacity, so a long session keeps a
// bounded amount. Once full, each new line replaces the oldest. Reads as a sequence from the
// oldest kept line to the newest (size, [i], back, iteration, comparison with a vector).
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace engine {

class LogHistory {
public:
    explicit LogHistory(std::size_t capacity) : limit(capacity > 0 ? capacity : 1) {}

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        const_iterator(const LogHistory* h, std::size_t i) : history(h), index(i) {}
        reference operator*() const { return (*history)[index]; }
        pointer operator->() const { return &(*history)[index]; }
        const_iterator& operator++() {
            ++index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index;
            return before;
        }
        bool operator==(const const_iterator& o) const { return index == o.index; }

    private:
        const LogHistory* history = nullptr;
        std::size_t index = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string;
    using size_type = std::size_t;

    void Push(std::string line);

    std::size_t capacity() const { return limit; }
    std::size_t size() const { return lines.size(); }
    bool empty() const { return lines.empty(); }
    // The i-th kept line, 0 the oldest.
    const std::string& operator[](std::size_t i) const { return lines[(oldest + i) % lines.size()]; }
    const std::string& front() const { return (*this)[0]; }
    const std::string& back() const { return (*this)[lines.size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, lines.size()}; }

    friend bool operator==(const LogHistory& h, const std::vector<std::string>& v);

private:
    std::size_t limit;
    std::vector<std::string> lines;
    std::size_t oldest = 0;  // index in `lines` of the oldest line once the ring is full
};

}  // namespace engine
