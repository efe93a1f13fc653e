#include "report/ui/PageFlow.h"

#include <QHash>

QList<PageFlow::Page> PageFlow::Paginate(const QList<Block> &blocks, double pageHeight)
{
    QList<Page> pages{Page{}};
    double used = 0;
    QHash<int, int> headers; // table -> its header block
    const auto newPage = [&] {
        pages.append(Page{});
        used = 0;
    };
    const auto place = [&](int index) {
        pages.last().append({index, used});
        used += blocks[index].height;
    };

    for (int i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks[i];
        if (block.tableHeader) headers.insert(block.table, i);
        // What must share this block's page: the chain of blocks kept with their next
        // one, and the block that ends it.
        double together = 0;
        for (int j = i; j < blocks.size(); ++j) {
            together += blocks[j].height;
            if (!blocks[j].keepWithNext) break;
        }
        const bool continuesTable = block.table >= 0 && !block.tableHeader && headers.contains(block.table);
        if (!pages.last().isEmpty() && used + together > pageHeight) {
            newPage();
            if (continuesTable) place(headers.value(block.table));
        }
        place(i);
    }
    return pages;
}
