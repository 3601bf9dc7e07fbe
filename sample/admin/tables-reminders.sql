-- The operators' agenda. RemindDate and CreateDate are "YYYY-MM-DD HH:MM:SS";
-- Mark is "提醒" when the event has a reminder; an empty or NULL UserCode
-- makes the event everyone's.
CREATE TABLE Remind (
    Id @IDENTITY@,
    Type VARCHAR(10),
    Simple VARCHAR(30),
    CreateDate TEXT,
    Detail VARCHAR(200),
    Address VARCHAR(30),
    People VARCHAR(50),
    Mark VARCHAR(4),
    RemindDate TEXT,
    UserCode VARCHAR(12)
);
CREATE INDEX IX_Remind_Date ON Remind (RemindDate);
