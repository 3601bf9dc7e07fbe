-- Staff health checks: one row per person and check.
CREATE TABLE sHealthExam (
    GspNo VARCHAR(14) NOT NULL DEFAULT '',
    ArchivesCode VARCHAR(20) NOT NULL DEFAULT '',
    PersonnelCode VARCHAR(12) NOT NULL DEFAULT '',
    PersonnelAge SMALLINT,
    PersonnelJobs VARCHAR(20),
    ExamYear VARCHAR(10),
    HealthStatus VARCHAR(50),
    LeaveDate TEXT,
    Remark VARCHAR(100),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    SendFlag INTEGER NOT NULL DEFAULT 0,
    UnitSign INTEGER NOT NULL DEFAULT 0,
    ID @IDENTITY@
);
CREATE INDEX IX_sHealthExam_Record ON sHealthExam (GspNo, ArchivesCode, PersonnelCode, UnitSign);

-- History cards of measuring instruments, one per instrument and shop, with
-- their periodic verification rows.
CREATE TABLE sGaugeCheckFile (
    GspNo VARCHAR(14) NOT NULL,
    WareName VARCHAR(24) NOT NULL,
    CheckCorp VARCHAR(100),
    EnterpriseFullName VARCHAR(100),
    DeptCode VARCHAR(12),
    CreateCorp VARCHAR(50),
    Code VARCHAR(30),
    Type VARCHAR(30),
    MetricalRange VARCHAR(30),
    Step VARCHAR(30),
    PrecisionLevel VARCHAR(30),
    CheckCycle VARCHAR(100),
    CheckDate1 VARCHAR(30),
    Conclusion1 VARCHAR(200),
    Checker1 VARCHAR(20),
    CheckDate2 VARCHAR(30),
    Conclusion2 VARCHAR(200),
    Checker2 VARCHAR(20),
    CheckDate3 VARCHAR(30),
    Conclusion3 VARCHAR(200),
    Checker3 VARCHAR(20),
    CheckDate4 VARCHAR(30),
    Conclusion4 VARCHAR(200),
    Checker4 VARCHAR(20),
    CheckDate5 VARCHAR(30),
    Conclusion5 VARCHAR(200),
    Checker5 VARCHAR(20),
    CheckDate6 VARCHAR(30),
    Conclusion6 VARCHAR(200),
    Checker6 VARCHAR(20),
    CreateDate VARCHAR(50),
    CreateLister VARCHAR(20),
    HappenDate TEXT,
    GspLister VARCHAR(12),
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    SendFlag INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (GspNo, EnterpriseID)
);

CREATE TABLE sGaugeCheckFileItem (
    GspItem @IDENTITY@,
    GspNo VARCHAR(14) NOT NULL,
    EnterpriseID INTEGER NOT NULL DEFAULT 0,
    HappenDate TEXT,
    RecordNo VARCHAR(30),
    CheckState VARCHAR(200),
    Conclusion VARCHAR(200),
    Checker VARCHAR(20)
);
CREATE INDEX IX_sGaugeCheckFileItem_Card ON sGaugeCheckFileItem (GspNo, EnterpriseID);
