#pragma once
// A plain text map filled by the text-table readers: id → (attributes, text), in id order. The
// resource manager keeps its text objects the same way; this one keeps the rows as read.
#include <cstddef>
#include <map>
#include <string>

#include "Core/GameData/TextTables.h"

namespace Core {

class TextStore : public TextSink
{
public:
    bool hasText(const std::string& id) const override;
    void removeText(const std::string& id) override;
    void addText(const TextTableRow& row) override;

    // The row of the id; an unknown id logs "Not found text: <id>" and gives an empty row.
    const TextTableRow& getText(const std::string& id) const;
    // Id order; "" when there is none (empty store, unknown or last id).
    std::string getFirstTextId() const;
    std::string getNextTextId(const std::string& id) const;
    void clear() { texts.clear(); }
    std::size_t size() const { return texts.size(); }

private:
    std::map<std::string, TextTableRow> texts;
};

} // namespace Core
