-- Staff, who are also the operators (UserFlag 1), their departments, duties
-- and income-tax bases. APassWord holds a salted one-way hash, never the
-- password; an empty value means no password was ever set, and such an
-- operator cannot log in.
CREATE TABLE PersonnelFile (
    PersonnelCode VARCHAR(12) NOT NULL PRIMARY KEY,
    PersonnelName VARCHAR(10) NOT NULL,
    DeptCode VARCHAR(12),
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    DutyCode INTEGER NOT NULL DEFAULT 0,
    Culture VARCHAR(8),
    EmployDate TEXT,
    Tax SMALLINT NOT NULL DEFAULT 0,
    TaxBasicCode INTEGER NOT NULL DEFAULT 0,
    Sex SMALLINT NOT NULL DEFAULT 1,
    Birthday TEXT,
    IDCard VARCHAR(18),
    Birthplace VARCHAR(10),
    Tel VARCHAR(15),
    BP VARCHAR(15),
    Address VARCHAR(60),
    Postcode VARCHAR(6),
    ReMark VARCHAR(100),
    ImagePath VARCHAR(255),
    ToSpell VARCHAR(20),
    UsedFlag SMALLINT NOT NULL DEFAULT 0,
    MoveFlag SMALLINT NOT NULL DEFAULT 0,
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    UserFlag SMALLINT NOT NULL DEFAULT 0,
    APassWord VARCHAR(255) NOT NULL DEFAULT '',
    Range VARCHAR(10)
);
CREATE INDEX IX_PersonnelFile_Operator ON PersonnelFile (EnterpriseID, UserFlag);

CREATE TABLE DeptFile (
    DeptCode VARCHAR(12) NOT NULL PRIMARY KEY,
    DeptName VARCHAR(10) NOT NULL,
    ReMark VARCHAR(100),
    ToSpell VARCHAR(20),
    StopFlag SMALLINT NOT NULL DEFAULT 0,
    UsedFlag SMALLINT NOT NULL DEFAULT 0
);

CREATE TABLE DutyFile (
    DutyCode @IDENTITY@,
    DutyName VARCHAR(12) NOT NULL
);

CREATE TABLE TaxBasicFile (
    TaxBasicCode @IDENTITY@,
    TaxBasicName VARCHAR(12) NOT NULL,
    TaxBegining NUMERIC(19,4) NOT NULL DEFAULT 0
);
