#pragma once

class TKvLookUp;

// The staff lookup of the operator windows: code and name, searched by
// either, picking the code.
void SetUpStaffLookup(TKvLookUp &lookup);
