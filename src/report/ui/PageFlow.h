#pragma once
// How the report's blocks fall onto pages, from their heights alone: a block never
// splits, a block marked to keep with the next (a heading, a table's header row)
// starts a page rather than stand last on one, and a table that runs over onto a new
// page repeats its header row there.

#include <QList>

namespace PageFlow {

struct Block
{
    double height = 0;
    bool keepWithNext = false;
    int table = -1;          // the table the block is a row of; -1 when none
    bool tableHeader = false; // the table's header row, repeated on every page it runs onto
};

struct Placed
{
    int block = 0; // index into the blocks
    double top = 0; // from the top of the page's body
};
using Page = QList<Placed>;

// The pages, each with its blocks from the top of a body `pageHeight` high. A block
// (or a chain kept together) taller than a page gets a page of its own.
QList<Page> Paginate(const QList<Block> &blocks, double pageHeight);

} // namespace PageFlow
