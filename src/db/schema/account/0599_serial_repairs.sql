-- The repair (service) records of a serial number: each names the serial
-- line it belongs to (Serial_ID, a D_djxlh line: the bill that carried the
-- serial out to its customer), its date, the question brought and the
-- repair done, the operator who recorded it, its state (0, 1 or 2) and the
-- kind of the list it was entered from (if_jxc: 'G' the book stock's serial
-- tracking, ' ' the warehouse stock's).
CREATE TABLE Xlh_Wxjl (
    Service_ID   {{ID}},
    Serial_ID    BIGINT       NOT NULL,
    Service_Date VARCHAR(10)  NOT NULL DEFAULT '',
    Question     VARCHAR(500) NOT NULL DEFAULT '',
    Description  VARCHAR(500) NOT NULL DEFAULT '',
    Operator     VARCHAR(25)  NOT NULL DEFAULT '',
    Status       INTEGER      NOT NULL DEFAULT 0,
    if_jxc       VARCHAR(1)   NOT NULL DEFAULT ''
);

CREATE INDEX Xlh_Wxjl_serial ON Xlh_Wxjl (Serial_ID);

-- The refusals: 2178 a record that could not be deleted, 2449 a serial line
-- that does not exist, 2450 a record that is not filled in as it must be.
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2178, '删除维修记录失败，它可能已被删除。', 'LANG_MSG_MESSAGE2178'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2178);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2449, '没有这个序列号的单据记录。', 'LANG_MSG_MESSAGE2449'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2449);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2450, '维修记录的日期或状态不对，请检查后重新输入。', 'LANG_MSG_MESSAGE2450'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2450);
