-- Data rights over base data: the records and classes of a base kind an
-- operator may use. RtType is the kind's letter (C customers, S suppliers,
-- P goods, E employees, K warehouses, D departments, M projects, J
-- settlement methods, A accounts), RTID the record's or class's tree id.
-- Own 1: granted itself (a class with bF_id 1 grants every record under
-- it); Own 0: a class recorded only because a record under it is granted
-- (the pickers show it to lead to that record). An operator without a row
-- of a kind uses all of its records.
CREATE TABLE Jb_Rt (
    zcid      VARCHAR(25) NOT NULL,
    RtType    VARCHAR(2)  NOT NULL,
    RTID      VARCHAR(50) NOT NULL,
    RightName VARCHAR(66) NOT NULL DEFAULT '',
    bF_id     INTEGER     NOT NULL DEFAULT 0,
    Own       INTEGER     NOT NULL DEFAULT 1,
    PRIMARY KEY (zcid, RtType, RTID)
);
