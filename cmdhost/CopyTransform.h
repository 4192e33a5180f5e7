// The transform of the copy services applied to one element record, by element type.
#pragma once

#include <windows.h>

#include <vector>

struct CopyParamBlock;
struct ElementRecord;

// Which rule set an element record gets.
enum class CopyColumn {
    TopLevel,       // copied, replaced or transformed elements themselves
    CopiedMember,   // members of a copied group: the drawn types and figure references only
    MemberInPlace,  // members of a group transformed in place
};

// The angle added to element angles: atan2(m21, m11), 0 when both are 0 or the result is not
// a finite number.
double CopyRotation(const CopyParamBlock& block);
// True when s and the matrix are within 1e-7 of the identity.
bool IsIdentityCopy(const CopyParamBlock& block);
// x' = ((y - by) m12 + (x - bx) m11) sx + tx, y' = ((y - by) m22 + (x - bx) m21) sy + ty.
void TransformCopyPoint(const CopyParamBlock& block, double* x, double* y);

// The data blocks a transformed box or raster record names until the engine has taken its own
// copies of them; freed with the holder.
class CopiedBlocks {
public:
    CopiedBlocks() = default;
    ~CopiedBlocks();
    CopiedBlocks(const CopiedBlocks&) = delete;
    CopiedBlocks& operator=(const CopiedBlocks&) = delete;
    // A movable zero-filled block of `size` bytes holding the first bytes of `from`; 0 for none.
    HGLOBAL CopyGlobal(HGLOBAL from, int size);
    // A committed read-write region of `size` bytes holding a copy of `from`; 0 for none.
    void* CopyRegion(const void* from, int size);

private:
    std::vector<HGLOBAL> m_globals;
    std::vector<void*> m_regions;
};

// Applies the block to the record by its type and column; "POINTSCALEFG" decides whether the
// point scales of drawn types follow s. A box or raster record at top level gets new data blocks
// kept in `blocks`. False when the type is left as it is.
bool TransformCopyRecord(ElementRecord* record, const CopyParamBlock& block, CopyColumn column, bool scalePoints,
                         CopiedBlocks* blocks);
