// The table's structures shown by the window's widgets: the viewer and the thumbnails. What a
// compound's structure is, is TableStructures' answer alone; this only turns it into pixels or a
// notice.
#pragma once

#include <cstddef>

#include "prediction_table.h"
#include "structure_grid.h"
#include "table_structures.h"

namespace molview {
class StructureView;
}

namespace app {

// Draws compound k (an index into the table's compounds) in the viewer. An unreadable SMILES
// shows a notice with the id, the SMILES and the reason; a compound without a record clears the
// view. An SD record that cannot be read tells onMessage, as the viewer does for any record.
void showCompound(molview::StructureView& view, const tools::TableStructures& structures,
                  const results::PredictionTable& table, std::size_t k, const molview::MessageFn& onMessage);

// Compound k's thumbnail: its molecule, or a short notice in its place.
molview::GridStructure gridStructure(const tools::TableStructures& structures, std::size_t k);

}  // namespace app
