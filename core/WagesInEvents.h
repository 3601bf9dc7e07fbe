#pragma once

class TDM;

// The rules of the wage entry dataset QryWagesIn: a new row belongs to the
// run being entered (CurrentWagesListID); a row is stored only with a
// department and an active person of that department, otherwise its changes
// are dropped without a message.
void InstallWagesInEvents(TDM &dm);
