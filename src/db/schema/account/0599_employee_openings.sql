-- The employees' opening receivables and payables: the part of a partner's
-- opening that an employee holds on its behalf, entered before the books
-- are opened. Amounts in money units (scale 4).
CREATE TABLE Ysyf_ZY (
    zcid       VARCHAR(25) NOT NULL,
    dcid       VARCHAR(25) NOT NULL,
    EskTotal00 BIGINT      NOT NULL DEFAULT 0,
    EfkTotal00 BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (zcid, dcid)
);

CREATE INDEX Ysyf_ZY_partner ON Ysyf_ZY (dcid);

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2291, '没有这个职员。', 'LANG_MSG_MESSAGE2291'),
    (1, 2292, '已经存在该往来单位信息。', 'LANG_MSG_MESSAGE2292'),
    (1, 2293, '没有找到该职员的这条期初记录，它可能已被删除。', 'LANG_MSG_MESSAGE2293');
