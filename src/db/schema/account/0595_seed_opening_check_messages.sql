-- The opening window's serial check before the books or the warehouse
-- stock are opened: the goods and the store whose serials do not make up
-- the opening stock.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2160, '商品[%s]在仓库[%s]的序列号少于期初库存数量，请返回期初修改。', 'LANG_MSG_MESSAGE2160'),
    (1, 2161, '商品[%s]在仓库[%s]的序列号多于期初库存数量，请返回期初修改。', 'LANG_MSG_MESSAGE2161');
