#pragma once
// Where the formula variable tables get the default variables of a module: the
// application answers through its module descriptors and installs itself here
// while it exists. Without an installed source modules have no defaults.

class CFormulaVarTable;

class IFormulaVarDefaults {
public:
    virtual ~IFormulaVarDefaults() = default;
    // Lets the descriptor of the table's module number append its defaults
    // (it may read the table's three numbers); FALSE when no module has the number.
    virtual bool AppendModuleDefaults(CFormulaVarTable& table) = 0;
};

namespace vx::formula {
// The installed source, or null. The caller keeps the source alive while installed.
void SetFormulaVarDefaults(IFormulaVarDefaults* source);
IFormulaVarDefaults* GetFormulaVarDefaults();
}  // namespace vx::formula
