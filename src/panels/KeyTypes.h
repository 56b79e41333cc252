#pragma once
// The key types of the classic panels with an LCD menu system: the list a key's type is picked from (row number =
// list index), the type code stored in the record, the caption and auto legend of a key its class gives no name,
// and the predicates that sort codes into classes.

#include <string>

namespace panels {

struct KeyTypeRow
{
    const char* name;
    int code;
    const char* caption; // "\n" = line break; empty when none
    const char* autoLegend;
};

inline constexpr int kKeyTypeRows = 90;
inline constexpr int kMaxKeyTypeCode = 142;

const KeyTypeRow& KeyTypeTable(int row);
// The row of a code 0 to 142; 0 for a code without a row or outside that range.
int KeyTypeRowOfCode(int code);
// The code of a row; 0 for a row outside the table.
int KeyTypeCodeOfRow(int row);

// Each takes a row number (isRow) or a code and answers 1 when its code belongs to the class.
int IsSourceKeyType(int type, bool isRow);
int IsDestinationKeyType(int type, bool isRow);
int IsLevelKeyType(int type, bool isRow);
int IsLockKeyType(int type, bool isRow);
int IsPanelLockKeyType(int type, bool isRow);
int IsNumberKeyType(int type, bool isRow);
int IsEndStopKeyType(int type, bool isRow);
int IsPresetTextKeyType(int type, bool isRow);

} // namespace panels
