#pragma once
// The pictures of the document entries in the template box. An icon id names
// one picture for the whole program: an entry whose id another table owns (a
// list's row icon, the operation log's) shows that table's picture, so the
// installer brings in those tables too before it draws the others.

namespace vxres {

// Registers every entry picture (once); the template box and its panes call it
// before they build their image lists.
void InstallTemplateIcons();

}  // namespace vxres
