-- System values of an account set: one named text each. The log-in
-- checks VERSION2 (data version) and versionnoDetail (upgrade level).
CREATE TABLE SysData (
    SubName  VARCHAR(60)  NOT NULL PRIMARY KEY,
    SubValue VARCHAR(255) NOT NULL DEFAULT ''
);

INSERT INTO SysData (SubName, SubValue) VALUES ('VERSION2', '8800');
INSERT INTO SysData (SubName, SubValue) VALUES ('versionnoDetail', '20120212');
