-- System values of an account set: one named text each. The log-in
-- checks VERSION2 (data version) and versionnoDetail (upgrade level).
CREATE TABLE SysData (
    SubName  VARCHAR(60)  NOT NULL PRIMARY KEY,
    SubValue VARCHAR(255) NOT NULL DEFAULT ''
);
-- Names are looked up ignoring letter case (lower(SubName) = lower(:n)):
-- this index answers that without reading the table (it holds the
-- spelling and the value too, so the posting's settings read, a dozen
-- look-ups a bill, never visits the table).
CREATE INDEX SysData_name ON SysData (lower(SubName), SubName, SubValue);

INSERT INTO SysData (SubName, SubValue) VALUES ('VERSION2', '8800');
INSERT INTO SysData (SubName, SubValue) VALUES ('versionnoDetail', '20120212');

-- Counters of engines without sequences ({{SEQUENCE:name}} adds a row here
-- or, where the engine has them, creates a sequence).
CREATE TABLE sys_sequence (
    name  VARCHAR(50) NOT NULL PRIMARY KEY,
    value BIGINT      NOT NULL DEFAULT 0
);
